-- What a click sounds like, by the widget's sound id. "button_click" serves for any other, and "N" is silence.
return {
    { key = "button_click", eventName = "UI_Button_Click" },
    { key = "menu_open", eventName = "UI_Menu_S_Open" },
    { key = "menu_close", eventName = "UI_Menu_S_Close" },
    { key = "silent", eventName = "N" },
}

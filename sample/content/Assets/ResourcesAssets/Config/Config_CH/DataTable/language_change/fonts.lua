-- An empty font keeps the one that the UI was authored with. Thai keeps the serif of the game's name and titles,
-- whose Thai letters come from a face that has them.
return {
    { config_name = "zh_cn", language = "简体中文", enable = true, code = "zh-Hans", daziji_speed = 12 },
    { config_name = "en", language = "English", enable = true, code = "en", daziji_speed = 30 },
    { config_name = "th", language = "ไทย", enable = true, code = "th", daziji_speed = 24,
      default_font = "Cloud" },
}

-- The backdrop of the loading screen.
return {
    { id = 101, type = 10, name = "LoadingMarches" },
}

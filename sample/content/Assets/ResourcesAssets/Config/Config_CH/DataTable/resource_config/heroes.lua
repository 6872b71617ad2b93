-- The heroes of the hero display.
return {
    { id = 200001, type = 2, name = "Hero_Knight" },
    { id = 200002, type = 2, name = "Hero_Queen" },
}

-- The heroes of the hero display, and their unlock timelines; a hero's model sits beside its timeline as "_high_in".
return {
    { id = 200001, type = 2, name = "Hero_Knight" },
    { id = 200002, type = 2, name = "Hero_Queen" },
    { id = 400401, type = 16, name = "Unlock_Knight_shell" },
}

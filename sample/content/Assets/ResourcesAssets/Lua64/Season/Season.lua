-- What is on in the Marches at present. This is what the latest patch changes.
return {
    name = "Harvest",
    -- What the player's card shows, in the player's language.
    title = "丰收",
    motto = "Full barns, open roads.",
}

-- What is on in the Marches at present.
return {
    name = "Sowing",
    -- What the player's card shows, in the player's language.
    title = "播种",
    motto = "Every field begins as a furrow.",
}

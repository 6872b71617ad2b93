-- What is on in the Marches at present. This is what the latest patch changes.
return {
    name = "Harvest",
    motto = "Full barns, open roads.",
}

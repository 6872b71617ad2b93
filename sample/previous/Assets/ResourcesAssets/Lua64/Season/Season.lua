-- What is on in the Marches at present.
return {
    name = "Sowing",
    motto = "Every field begins as a furrow.",
}

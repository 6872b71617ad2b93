-- The timeline of a player's first visit to the city.
return {
    { id = 400302, type = 16, name = "CityArrival" },
}

-- The timeline of a player's first visit to the city, and its walkers' paths as a path store reads them by id.
return {
    { id = 400302, type = 16, name = "CityArrival" },
    { id = 400303, type = 15, name = "path" },
}

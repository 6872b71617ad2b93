local COMMON, DESERT, GRASS, SNOW, MAP, WEATHER = 5, 20, 21, 22, 24, 28

return {
    -- The world weather's effects and materials.
    { id = 9290, type = WEATHER, name = "sand_fx" },
    { id = 9296, type = WEATHER, name = "rain_fx" },
    { id = 9297, type = WEATHER, name = "storm_fx" },
    { id = 9298, type = WEATHER, name = "sfx_world_snow" },
    { id = 9299, type = WEATHER, name = "snowstorm_fx" },
    { id = 9301, type = WEATHER, name = "Sandstorm" },
    { id = 9302, type = WEATHER, name = "Cloud" },

    -- The ids that the map asks for unless mapdata_config says otherwise.
    { id = 5002, type = MAP, name = "sea" },
    { id = 5003, type = MAP, name = "lowlands" },
    { id = 5004, type = MAP, name = "highlands" },
    { id = 5005, type = MAP, name = "mark" },
    { id = 5006, type = MAP, name = "tile" },
    { id = 5007, type = MAP, name = "blocked" },
    { id = 5008, type = MAP, name = "marches" },
    { id = 5009, type = MAP, name = "small" },
    -- Which sides of each cell border another region.
    { id = 5012, type = MAP, name = "edges" },
    { id = 5100, type = MAP, name = "border" },
    { id = 2100001, type = MAP, name = "castle_glow" },

    { id = 5101, type = GRASS, name = "oaks" },
    { id = 5102, type = GRASS, name = "pines" },
    { id = 5103, type = GRASS, name = "autumn_oaks" },
    { id = 5104, type = SNOW, name = "snowy_pines" },
    { id = 5105, type = GRASS, name = "rocks" },
    { id = 5106, type = DESERT, name = "dune_rocks" },
    { id = 5107, type = GRASS, name = "mountain" },
    { id = 5108, type = SNOW, name = "snowy_mountain" },
    { id = 5109, type = GRASS, name = "deer" },
    { id = 5120, type = COMMON, name = "castle" },
    { id = 5121, type = COMMON, name = "march" },
    { id = 5122, type = COMMON, name = "wolf" },
    { id = 5123, type = COMMON, name = "rebels" },

    -- The soldiers of marches, by the atlas that draws them.
    { id = 5201, type = COMMON, name = "world_saber" },
    { id = 5202, type = COMMON, name = "world_spear" },
    { id = 5203, type = COMMON, name = "world_march_carriage" },
}

return {
    -- The sun stands behind the player's left shoulder.
    { data_name = "SEA_LOCAL_ROTATION", data_config = "48;50;0" },
    -- The ground tiles with no sea at any corner, whose diamonds are opaque to their edges: the sea is not drawn under
    -- them. The lowlands' tiles of grass and sand, and all of the highlands'.
    { data_name = "SOLID_TILE_IDS",
      data_config = "814|815|817|818|823|824|826|827|841|842|844|845|850|851|853|854|"
          .. "923|924|925|926|927|928|929|930|931|932|933|934|935|936|937|938" },
    -- Deer wander, slowly and not far: the ordinary animals' reach is read from their speed's key.
    { data_name = "ANIMAL_CAN_PATROL_IDS", data_config = "109" },
    { data_name = "PARTOL_SPEED", data_config = 0.4 },
    -- A second, small map of 100 by 100 cells, entered with the key suffix "_small".
    { data_name = "TILEMAP_XML_WIDTH_small", data_config = 50 },
    { data_name = "TILEMAP_XML_HEIGHT_small", data_config = 200 },
    { data_name = "Tile_Data_ID_small", data_config = 5009 },
}

return {
    -- The sun stands behind the player's left shoulder.
    { data_name = "SEA_LOCAL_ROTATION", data_config = "48;50;0" },
}

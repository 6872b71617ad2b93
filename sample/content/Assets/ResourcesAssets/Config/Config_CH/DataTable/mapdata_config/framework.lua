return {
    -- The sample has no guided story, so every player starts with the map under their own control.
    { data_name = "GUIDE_IS_STORY_END", data_config = 1 },
}

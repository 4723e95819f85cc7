// Registers the game's types with the engine.

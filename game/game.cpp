// Anchors the game library.

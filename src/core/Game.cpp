// Game sources live beside this file; the game library needs at least one.
namespace sw {}

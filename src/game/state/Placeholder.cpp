// Game state: records and saves.
namespace hotel_game_placeholder {}

#ifndef QUARROWIND_ROOMPROGRESS_HPP
#define QUARROWIND_ROOMPROGRESS_HPP

class Map;

// What the run remembers of a room, put into a freshly read one: its cell in
// the castle lowers the enemy numbers and drops what was taken or removed,
// and entering marks the cell visited and current. The room's enemy budgets,
// its kill-all lock and its teleporter target go into the run's progress.
// A room file that did not parse changes neither.
namespace RoomProgress
{
// The game state calls it on the room file it has just read, before it
// builds the room.
void apply(Map& map);
} // namespace RoomProgress

#endif

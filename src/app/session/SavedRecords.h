#pragma once

#include "app/session/SaveStore.h"

namespace Kestrum2D {

// Every kind of record the game keeps through SaveStore, with the check that lets the current
// file become the backup and the size above which a file is refused unread. Each cap lies well
// above the largest file the game writes of that kind.
namespace SavedRecords {

// A saved world: the manual slot, the resume file and each creation. The cap holds a world of
// the largest grid with every cell at its widest number, and bodies besides.
extern const RecordKind World;
extern const RecordKind Creations;    // creations/index.json
extern const RecordKind Progress;     // mobile-progress.txt
extern const RecordKind Collections;  // collections.json
extern const RecordKind DailyLab;     // daily-lab.json
extern const RecordKind AudioSettings;
extern const RecordKind Discoveries;   // discoveries.json
extern const RecordKind RoomProgress;  // room-progress.json

}  // namespace SavedRecords
}  // namespace Kestrum2D

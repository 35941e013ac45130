#pragma once

#include "document/FileChanges.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// What the kernel tells of one entry of a watched folder, in the order it happened.
struct WatchEvent {
    enum Kind {
        Created,   // a name came (a new file, a link, a folder)
        Deleted,   // a name went
        Modified,  // content was written; more may follow
        Written,   // a writer closed the file
        Attribute, // times or permissions changed
        MovedFrom, // renamed away; the MovedTo of the same cookie names where to, if here
        MovedTo,   // renamed here
    };
    Kind kind = Created;
    QString path;
    bool folder = false;
    quint32 cookie = 0;
};

// The net effect of a burst of events: each entry once, as it stands after the last event.
// Made and gone again is nothing; gone and made again is added (the document reads it again);
// a move within the folders seen is a rename (its rename chain joined), a move away a removal,
// a move in from elsewhere an addition. An entry written to is changed.
FileChanges NetChanges(const std::vector<WatchEvent>& events);

// What is known of an entry being written, to decide whether its writer is done.
struct WriteActivity {
    bool writing = false;  // created or written to, and not closed since
    bool modified = false; // content was written since it was created
    qint64 lastEventMs = 0;
    qint64 sizeAtEvent = -1; // the size when its last event was read; -1: gone
    qint64 stampAtEvent = 0; // its version then
};

struct WatchTimings {
    int quietMs = 120;   // a burst is over after this long without an event
    int maxWaitMs = 800; // what has settled is handed on at the latest after this long
    int settleMs = 2000; // a file written to and not closed counts as done after this long
};

// True when the entry may be read: its writer closed it, or it came whole (a link, a copy that
// kept nothing open: it has content and has not changed since its event), or nothing has
// happened to it for settleMs. `sizeNow` and `stampNow` are read now (-1: gone, which is settled).
bool WriteSettled(const WriteActivity& activity, qint64 sizeNow, qint64 stampNow, qint64 nowMs,
                  const WatchTimings& timings);

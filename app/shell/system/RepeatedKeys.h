// Question windows answer only keys pressed while they show: a key held
// down since before (the Enter that answered the box before, still down
// when the next question comes up) repeats, and its repeats would answer
// the new question unread. X sends a held key's repeats as a release and a
// press of one time stamp, which Qt marks as repeats only when it reads
// both at once, so a press with its release's time stamp counts as one too.
#pragma once

class QWidget;

// The dialog (and its widgets) take no repeated key press from now on.
void IgnoreRepeatedKeys(QWidget &Dialog);

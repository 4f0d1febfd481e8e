#pragma once
// At a sitting's start a camera handler lists the pictures already in the sitting folder (a
// sitting taken up again), unless school photography or the start-sitting switch 'cpnw' keeps it
// from it. They are listed as old pictures: the mark for new ones is off meanwhile.

class TVORNFileHandler;

void listSittingFolderAtStart(TVORNFileHandler& handler);

// Closing the open document: the one save question, the save under a new name, and the
// low-memory alert.
#pragma once

class DocumentWindow;

enum class CloseMode { AskToSave, NoQuestion, SaveUnderNewName };

// 1 when the document may be closed (its controls destroyed when destroyControls), 0 when
// the user cancelled or a save failed: a failed save leaves the document open and
// modified, so that no work is lost.
int confirmClose(DocumentWindow& window, CloseMode mode, bool destroyControls);

// The low-memory alert for WM_COMPACTING: nonzero when the document was saved and its
// controls destroyed, so that the frame must delete it.
int handleLowMemory(DocumentWindow& window);

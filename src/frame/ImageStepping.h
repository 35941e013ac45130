#pragma once

#include <functional>

// Where image stepping lands in a list of `count` items. Returns -1 when no item qualifies.

// The next (or previous) candidate after `current`, wrapping around the list once.
int StepTarget(int current, int count, bool forward, const std::function<bool(int)>& isCandidate);
// The first image scanning from the start (or, for the last, from the end).
int FirstTarget(int count, const std::function<bool(int)>& isImage);
int LastTarget(int count, const std::function<bool(int)>& isImage);

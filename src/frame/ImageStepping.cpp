/*
 * Finds where stepping through a list lands. StepTarget starts beside the current item and walks
 * one way, passing an end at most once, while FirstTarget and LastTarget scan straight from an
 * end.
 */
#include "frame/ImageStepping.h"

int StepTarget(int current, int count, bool forward, const std::function<bool(int)>& isCandidate) {
    const int last = count - 1;
    if (last < 0)
        return -1;
    // With count 5, forward from 4 begins at 0 and backward from 0 begins at 4, so the current
    // item itself is tried only after all the others.
    int n = forward ? (current < last ? current + 1 : 0) : (current > 0 ? current - 1 : last);
    bool wrapped = false;
    while (n >= 0 && n <= last) {
        if (isCandidate(n))
            return n;
        if (forward) {
            if (n == last) {
                // A second arrival at the same end stops the walk, so a list with no candidate
                // returns -1 instead of looping.
                if (wrapped)
                    break;
                wrapped = true;
                n = 0;
            } else {
                ++n;
            }
        } else {
            if (n == 0) {
                if (wrapped)
                    break;
                wrapped = true;
                n = last;
            } else {
                --n;
            }
        }
    }
    return -1;
}

// A scan from one end visits every item once; the wrap back to its start finds nothing new.
int FirstTarget(int count, const std::function<bool(int)>& isImage) {
    for (int i = 0; i < count; ++i)
        if (isImage(i))
            return i;
    return -1;
}

int LastTarget(int count, const std::function<bool(int)>& isImage) {
    for (int i = count - 1; i >= 0; --i)
        if (isImage(i))
            return i;
    return -1;
}

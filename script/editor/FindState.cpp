/*
 * Hands every caller one shared state object, built on first use.
 */
#include "FindState.h"

SFindState& FindState() {
    static SFindState state;
    return state;
}

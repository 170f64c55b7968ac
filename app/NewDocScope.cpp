#include "NewDocScope.h"

int g_nNewDocStation = -1;

namespace {
// Opens happen on the GUI thread only; scopes nest as the opens do.
const CNewDocScope* g_innermost = nullptr;
} // namespace

CNewDocScope::CNewDocScope(int station, NewDocRequest request)
    : m_request(std::move(request)), m_previousStation(g_nNewDocStation), m_previous(g_innermost) {
    g_nNewDocStation = station;
    g_innermost = this;
}

CNewDocScope::~CNewDocScope() {
    g_nNewDocStation = m_previousStation;
    g_innermost = m_previous;
}

const NewDocRequest& CNewDocScope::Current() {
    static const NewDocRequest none;
    return g_innermost ? g_innermost->m_request : none;
}

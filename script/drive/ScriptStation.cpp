/*
 * Ties the handle from openStation to the object's lifetime; a failed open leaves nothing to
 * close.
 */
#include "ScriptStation.h"

#include "Cindral.h"

namespace scriptdrive {

CScriptStation::CScriptStation(std::uint8_t station) : m_station(station) {
    m_open = openStation(station, &m_handle) == 0;
}

CScriptStation::~CScriptStation() {
    if (m_open)
        Onc_Net_Close(m_handle);
}

} // namespace scriptdrive

/*
 * Holds two flags, each set before its signal goes out, so slots read the new value.
 */
#include "ride/StopRequest.h"

void StopRequest::setOn(bool on)
{
    if (on == m_on) return;
    // The lamp goes out first, so changed(false) comes before onChanged(false).
    if (!on) clear();
    m_on = on;
    emit onChanged(on);
}

bool StopRequest::press()
{
    if (!m_on || m_lit) return false;
    m_lit = true;
    emit changed(true);
    emit pressed();
    return true;
}

void StopRequest::clear()
{
    if (!m_lit) return;
    m_lit = false;
    emit changed(false);
}

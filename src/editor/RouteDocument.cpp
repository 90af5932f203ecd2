/*
 * Keeps whole copies of the route data in a list and steps an index through it, so undo and redo
 * only move the index while an edit adds a copy. The saved state is an index too, and each change
 * of position ends in announce(), which compares the modified flag with its value beforehand.
 */
#include "editor/RouteDocument.h"

RouteDocument::RouteDocument(QObject* parent)
    : QObject(parent)
{
}

void RouteDocument::reset(int routeNumber, RouteData data)
{
    const bool wasModified = isModified();
    m_routeNumber = routeNumber;
    m_history.clear();
    m_history.push_back(std::move(data));
    m_labels.assign(1, QString());
    m_index = 0;
    m_savedIndex = 0;
    announce(wasModified);
}

bool RouteDocument::edit(const QString& label, const std::function<bool(RouteData&)>& change)
{
    RouteData next = data();
    if (!change(next) || next == data()) return false;
    const bool wasModified = isModified();
    // A new step forgets what could have been redone.
    m_history.resize(std::size_t(m_index) + 1);
    m_labels.resize(std::size_t(m_index) + 1);
    // The saved state lay among the redo steps just cut off, so no index can match it any more.
    if (m_savedIndex > m_index) m_savedIndex = -1;
    m_history.push_back(std::move(next));
    m_labels.push_back(label);
    ++m_index;
    if (int(m_history.size()) > kHistoryLimit + 1) {
        m_history.erase(m_history.begin());
        m_labels.erase(m_labels.begin());
        --m_index;
        // Dropping the oldest state shifts the indices down by one: with 102 states, index 101
        // becomes 100, and a saved index of 0 becomes -1.
        m_savedIndex = m_savedIndex > 0 ? m_savedIndex - 1 : -1;
    }
    announce(wasModified);
    return true;
}

QString RouteDocument::undoLabel() const
{
    return canUndo() ? m_labels[std::size_t(m_index)] : QString();
}

QString RouteDocument::redoLabel() const
{
    return canRedo() ? m_labels[std::size_t(m_index) + 1] : QString();
}

void RouteDocument::undo()
{
    if (!canUndo()) return;
    const bool wasModified = isModified();
    --m_index;
    announce(wasModified);
}

void RouteDocument::redo()
{
    if (!canRedo()) return;
    const bool wasModified = isModified();
    ++m_index;
    announce(wasModified);
}

void RouteDocument::markSaved()
{
    const bool wasModified = isModified();
    m_savedIndex = m_index;
    if (wasModified) emit modifiedChanged(false);
}

void RouteDocument::announce(bool wasModified)
{
    emit changed();
    if (wasModified != isModified()) emit modifiedChanged(isModified());
}

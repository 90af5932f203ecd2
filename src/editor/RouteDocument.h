#pragma once
// The route the editor holds, with its undo and redo history and whether it differs from what
// was last opened or saved. Every change goes through edit(), which keeps the state before it.

#include "editor/RouteData.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class RouteDocument : public QObject {
    Q_OBJECT
public:
    // Steps of history kept; older ones are forgotten.
    static constexpr int kHistoryLimit = 100;

    explicit RouteDocument(QObject* parent = nullptr);

    const RouteData& data() const { return m_history[std::size_t(m_index)]; }
    // The route number the files are named after (0..99999).
    int routeNumber() const { return m_routeNumber; }

    // A fresh start: data with an empty history, counted as saved (what was opened).
    void reset(int routeNumber, RouteData data);

    // Applies change to a copy of the data; a change that leaves it equal (or returns false) is
    // not a step. Returns whether a step was made. label names the step for undo's caption.
    bool edit(const QString& label, const std::function<bool(RouteData&)>& change);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index + 1 < int(m_history.size()); }
    QString undoLabel() const;
    QString redoLabel() const;
    void undo();
    void redo();

    // Whether the data differs from the state last opened or saved.
    bool isModified() const { return m_index != m_savedIndex; }
    void markSaved();

signals:
    // After every change of the data (an edit, undo, redo, reset).
    void changed();
    // When isModified() changes.
    void modifiedChanged(bool modified);

private:
    void announce(bool wasModified);

    int m_routeNumber = 0;
    std::vector<RouteData> m_history {RouteData {}};
    std::vector<QString> m_labels {QString()}; // m_labels[i]: the step that led to m_history[i]
    int m_index = 0;
    int m_savedIndex = 0; // -1 once the saved state has left the history
};

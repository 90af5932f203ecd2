#pragma once
// The console's drawer beyond its right edge, opened by its >> button: the ticket preview
// (整理券プレビュー) with the company list the tickets are printed for, and the preview's
// menu that copies it. The console shows or hides the whole drawer; hidden, Tab does not walk
// into it.

#include "ticket/TicketPreview.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;

class TicketDrawer final : public QWidget {
    Q_OBJECT
public:
    // plugins: the program's one cache of parsed ticket plug-ins, which the preview draws from.
    TicketDrawer(ticket::PluginCache& plugins, QWidget* parent = nullptr);

    QComboBox* companyList() const { return m_companyList; }
    // The preview's image, drawn by the ticket port, shown by refresh.
    TicketPreview& preview() { return m_preview; }
    const TicketPreview& preview() const { return m_preview; }
    // The box shows the preview's image; a plug-in of another size than the box resizes it.
    void refresh();
    // The preview's image onto the clipboard (the menu's コピー).
    void copyPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_companyList = nullptr;
    QLabel* m_previewBox = nullptr;
    QMenu* m_previewMenu = nullptr;
    TicketPreview m_preview;
};

#pragma once
// The console's entry frame of digit lists (Frame1(0)): five lists for the route's digits, three
// for the section's, and its reset. The lists only report a change; the console keeps the digit
// each list has chosen and decides.

#include "console/SwitchableFrame.h"

#include <array>

class QListWidget;
class QPushButton;

class DigitListFrame final : public SwitchableFrame {
    Q_OBJECT
public:
    // The lists by index: the five route lists (0..4), then the three section lists (5..7).
    static constexpr int kRouteLists = 5;
    static constexpr int kLists = 8;

    explicit DigitListFrame(QWidget* parent = nullptr);

    QListWidget* list(int index) const { return m_lists.at(index); }
    QPushButton* resetButton() const { return m_reset; }
    // The digit chosen in a list, -1 for none.
    int chosenRow(int index) const;
    // The list shows row chosen (-1: none), without a signal.
    void showChosenRow(int index, int row);
    // The digits chosen in the route lists and in the section lists, in order.
    QString routeText() const;
    QString sectionText() const;

signals:
    void listChanged(int index);

private:
    std::array<QListWidget*, kLists> m_lists {};
    QPushButton* m_reset = nullptr;
};

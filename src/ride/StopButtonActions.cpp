#include "ride/StopButtonActions.h"

#include "ride/StopRequest.h"

#include <QAction>
#include <QWidget>

StopButtonActions::StopButtonActions(StopRequest& request, QWidget& window)
    : QObject(&window)
    , m_request(request)
{
    auto* group = new QAction(&window);
    group->setSeparator(true);
    m_use = new QAction(QStringLiteral("降車ボタンを使う"), &window);
    m_use->setObjectName(QStringLiteral("stopButtonUse"));
    m_use->setCheckable(true);
    connect(m_use, &QAction::triggered, this, [this](bool on) {
        m_request.setOn(on);
        emit useChosen(on);
    });
    m_press = new QAction(QStringLiteral("降車ボタンを押す"), &window);
    m_press->setObjectName(QStringLiteral("stopButtonPress"));
    connect(m_press, &QAction::triggered, this, [this] { emit pressRequested(); });
    window.addAction(group);
    window.addAction(m_use);
    window.addAction(m_press);
    connect(&m_request, &StopRequest::onChanged, this, [this] { showState(); });
    showState();
}

void StopButtonActions::showState()
{
    m_use->setChecked(m_request.isOn());
    m_press->setEnabled(m_request.isOn());
}

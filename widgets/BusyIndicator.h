// The download bar's busy indicator: twelve spokes, the bright one going round. It turns while
// it is visible and its timer stops while it is hidden, so a hidden bar costs nothing.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class TBusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int SpokeCount = 12;
    static constexpr int StepMs = 80; // a turn a second

    explicit TBusyIndicator(QWidget *parent = nullptr, const QString &name = {});
    bool isTurning() const { return m_timer.isActive(); }
    int step() const { return m_step; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
};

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
    // How strongly it is drawn (1 = fully); texts drawn over it stay readable below 0.5.
    void setOpacity(qreal opacity) { m_opacity = opacity; update(); }
    qreal opacity() const { return m_opacity; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
    qreal m_opacity = 1.0;
};

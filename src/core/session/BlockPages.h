// The site's blocks as its answers show them: the sign-in pages and robot checks that a request may
// be sent to, and the marks of the slider check's page. For pages and pictures alike.
#pragma once

#include "RunReport.h"

#include <QString>

// The sign-in pages of Taobao, Tmall and 1688.
bool IsSignInAddress(const QString& address);
// The robot check ("/_____tmd_____/punish", "x5secdata=").
bool IsRobotCheckAddress(const QString& address);
// The slider check's page marks (its scripts and texts).
bool HasSliderMarks(const QString& text);

// What the user is asked when a block is met.
QString BlockMessage(BlockKind kind);

struct VantrelState;
// The block was declined (or cannot be lifted): the run ends with what it found so far; a running
// list fetch and a running download pass are asked to stop. Any thread.
void EndRunAsBlocked(VantrelState& state);

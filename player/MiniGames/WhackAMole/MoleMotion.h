#pragma once
#include <string>

#include "MiniGames/WhackAMole/MoleAction.h"

class ConfigFile;

// The x chosen by the last straight or curve motion of any mole.
extern float lastRandPos;

bool motion_Stay(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_Straight(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_Curve(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_TargetedStraight(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_DirectinalStraight(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_RadiateStraight(MoleType const& type, MoleInfo& mole, wam_real dt);
bool motion_RandomTargetedPoint(MoleType const& type, MoleInfo& mole, wam_real dt);
// The step the straight motions share: from .. to over the phase's time,
// eased by its time modulus.
void _motion_StraightCommon(MoleType const& type, MoleInfo& mole, wam_real dt, XuiVector const& from,
                            XuiVector const& to);

void parseStayMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);
void parseStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);
void parseCurveMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);
void parseTargetedStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);
void parseDirectionalStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);
void parseRadiateStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix);

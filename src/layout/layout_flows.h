#pragma once
// The Appearance submenu's commands on the controls selected in the active
// form designer, through the host's property objects. Every property read
// and write runs with errors ignored: a control lacking a property is
// passed over for it, and nothing is ever reported to the user. With no
// project, no active designer or no selection the commands do nothing.

#include <string>

#include "layout/spacer.h"

namespace tk {

class AddIn;

// Align Left ("Left", ""), Right ("Left", "Width"), Top ("Top", "") and
// Bottom ("Top", "Height").
void AlignSelectedControls(AddIn& addin, const std::string& mainProp, const std::string& shiftProp);

// Size Width (1), Height (2), Both (3): the first selected control's size
// given to the others.
void SizeSelectedControls(AddIn& addin, int sizeFlags);

// Vertical Space and Horizontal Space.
void SpaceSelectedControls(AddIn& addin, SpacerAxis axis);

// Appear 3D: Appearance 1, then BackStyle 0.
void AppearSelectedControls(AddIn& addin);

// Font Regular: the font's Bold member turned off.
void FontRegularSelectedControls(AddIn& addin);

} // namespace tk

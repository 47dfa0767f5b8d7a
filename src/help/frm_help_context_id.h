#pragma once
// The help topic window: the topics of a help project's RTF source in a
// combo box, kept above the other windows; the topic picked sets the number
// "Set Help ID" gives the selected controls.

#include "platform/common_dialog.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmHelpContextID : public Form {
public:
    explicit FrmHelpContextID(AddIn& addin);

    CommonDialog CMDialog1;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void loadTopics();
    void topicPicked();
    void topicTextChanged();

    AddIn& addin_;
};

// "Select Help Topic": opens the topic window unless it is open.
void SelectHelpTopic(AddIn& addin);

// "Set Help ID": the current number into WhatsThisHelpID and HelpContextID
// of every control selected on the active designer, errors ignored.
void SetHelpIds(AddIn& addin);

} // namespace tk

#pragma once
// The editor's fields for a task's run policy (store/runpolicy.h): what a start does while the
// task still runs, how long a run may last, how often a failed run is tried again, whether the
// machine stays awake while it runs, and how far back a missed start is made up. A field left
// empty leaves its key unset.

#include "store/runpolicy.h"

#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quill {

class RunPolicyFields : public QWidget {
    Q_OBJECT
public:
    explicit RunPolicyFields(QWidget *parent = nullptr);

    // Shows `policy`, as the task's section holds it.
    void load(const RunPolicy &policy);
    // The first field that holds no value its key takes, as the editor words its messages;
    // empty when every field is sound.
    QString check() const;
    // What the fields hold; check() first, as a field it refuses counts as empty here.
    RunPolicy policy() const;

private:
    struct NumberField {
        QLineEdit *edit;
        int low;
        int high;
        const char *message;
    };
    std::optional<int> numberOf(const NumberField &field) const;

    QComboBox *cmbIfRunning_;
    QCheckBox *chkKeepAwake_;
    NumberField stopAfter_;
    NumberField retry_;
    NumberField retryEvery_;
    NumberField catchUpWithin_;
    bool ifRunningSet_ = false;  // the loaded policy named IfRunning, so a save keeps it named
};

}  // namespace quill

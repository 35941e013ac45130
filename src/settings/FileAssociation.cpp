#include "settings/FileAssociation.h"

#include "platform/CTVMyReg.h"

namespace {

using filetypes::table;
constexpr auto classesRoot = RegistryStore::Root::ClassesRoot;
// CTVMyReg ignores the type; this is REG_SZ's number.
constexpr int stringType = 1;
const QString saveValue = QStringLiteral("TessalySave");

QString ExtensionOf(int type) {
    return table[type].extension.toString();
}

QString ProgIdOf(int type) {
    return table[type].progId.toString();
}

QString Folder(const QString& exeFolder) {
    // The root folder is "" here, so the paths below still start with a single "/".
    QString folder = exeFolder;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString OpenCommand(const QString& exeFolder) {
    return Folder(exeFolder) + QStringLiteral("/Vimo   \"%1\"");
}

void RegisterProgIds(CTVMyReg& reg, const QString& exeFolder) {
    const QString command = OpenCommand(exeFolder);
    const QString iconBase = Folder(exeFolder) + QStringLiteral("/VimoIcon.dll");
    for (int type : filetypes::registerOrder) {
        const QString progId = ProgIdOf(type);
        reg.WriteValue(classesRoot, progId + QStringLiteral("\\Shell\\Open\\Command"), QString(),
                       stringType, command);
        reg.WriteValue(classesRoot, progId + QStringLiteral("\\DefaultIcon"), QString(), stringType,
                       iconBase + QLatin1Char(',') + QString::number(table[type].iconIndex));
        reg.WriteValue(classesRoot, progId, QString(), stringType,
                       table[type].description.toString());
    }
}

AssociationState LoadAssociationState(CTVMyReg& reg) {
    AssociationState state;
    for (int type = 0; type < filetypes::Count; ++type) {
        AssociationState::Type& entry = state.types[type];
        entry.currentValue = reg.ReadValue(classesRoot, ExtensionOf(type), QString());
        entry.otherValue = reg.ReadValue(classesRoot, ExtensionOf(type), saveValue);
        // Ours only when the letter case matches too.
        entry.checked = entry.currentValue == ProgIdOf(type);
        if (!entry.checked)
            entry.otherValue = ProgIdOf(type);
        entry.changed = false;
    }
    return state;
}

void ClickType(AssociationState& state, filetypes::Index type) {
    AssociationState::Type& entry = state.types[type];
    entry.checked = !entry.checked;
    entry.changed = !entry.changed;
}

void SelectAllTypes(AssociationState& state) {
    for (AssociationState::Type& entry : state.types) {
        if (!entry.checked) {
            entry.checked = true;
            entry.changed = !entry.changed;
        }
    }
}

void ClearAllTypes(AssociationState& state) {
    for (AssociationState::Type& entry : state.types) {
        if (entry.checked) {
            entry.checked = false;
            entry.changed = !entry.changed;
        }
    }
}

void ApplyAssociations(CTVMyReg& reg, const AssociationState& state) {
    for (int type = 0; type < filetypes::Count; ++type) {
        const AssociationState::Type& entry = state.types[type];
        if (!entry.changed)
            continue;
        reg.WriteValue(classesRoot, ExtensionOf(type), saveValue, stringType, entry.currentValue);
        reg.WriteValue(classesRoot, ExtensionOf(type), QString(), stringType, entry.otherValue);
    }
}

bool IsJpgAssociated(CTVMyReg& reg) {
    return reg.ReadValue(classesRoot, ExtensionOf(filetypes::Jpg), QString()) ==
           ProgIdOf(filetypes::Jpg);
}

void RestoreAssociations(CTVMyReg& reg) {
    for (int type : filetypes::restoreOrder) {
        const QString extension = ExtensionOf(type);
        if (reg.ReadValue(classesRoot, extension, QString()) == ProgIdOf(type)) {
            const QString previous = reg.ReadValue(classesRoot, extension, saveValue);
            reg.WriteValue(classesRoot, extension, QString(), stringType, previous);
        }
        reg.DeleteValue(classesRoot, extension, saveValue);
    }
    for (int type : filetypes::removeOrder)
        reg.DeleteKeyTree(classesRoot, ProgIdOf(type));
}

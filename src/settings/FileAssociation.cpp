#include "settings/FileAssociation.h"

#include "platform/CTVMyReg.h"
#include "settings/DesktopDefaults.h"

namespace {

using filetypes::table;
constexpr auto classesRoot = RegistryStore::Root::ClassesRoot;
// CTVMyReg ignores the type; this is REG_SZ's number.
constexpr int stringType = 1;
const QString saveValue = QStringLiteral("TessalySave");
// Followed by a list's file name: the line that list had before the type became ours.
const QString desktopSavePrefix = QStringLiteral("TessalySave:");

QString ExtensionOf(int type) {
    return table[type].extension.toString();
}

QString ProgIdOf(int type) {
    return table[type].progId.toString();
}

QString MimeTypeOf(int type) {
    return table[type].mimeType.toString();
}

// The desktop types a row of the page stands for: its own, and for JPEG the photo formats
// without a row.
QStringList MimeTypesOf(int type) {
    QStringList types{MimeTypeOf(type)};
    if (type == filetypes::Jpg)
        for (QStringView companion : filetypes::jpegCompanions)
            types << companion.toString();
    return types;
}

// The value name keeping a list's line from before: the row's own type by the list's name
// alone, another type of the row with the type in front ("image/heic mimeapps.list").
QString DesktopSaveName(int type, const QString& mimeType, const QString& list) {
    if (mimeType == MimeTypeOf(type))
        return desktopSavePrefix + list;
    return desktopSavePrefix + mimeType + QLatin1Char(' ') + list;
}

QString Folder(const QString& exeFolder) {
    // The root folder is "" here, so the paths below still start with a single "/".
    QString folder = exeFolder;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool IsRegistryOurs(CTVMyReg& reg, int type) {
    // Ours only when the letter case matches too.
    return reg.ReadValue(classesRoot, ExtensionOf(type), QString()) == ProgIdOf(type);
}

// The desktop's previous defaults are records of this program's own, not registry values of
// the associations: they are kept whole, whatever their length.
bool RecordDesktopDefault(CTVMyReg& reg, int type, const QString& mimeType,
                          const DesktopDefaults::Replaced& replaced) {
    RegistryStore store = reg.Store();
    const QString name = DesktopSaveName(type, mimeType, replaced.list);
    // One more try keeps a busy moment from failing the association.
    return store.SetValue(classesRoot, ExtensionOf(type), name, replaced.previous) ||
           store.SetValue(classesRoot, ExtensionOf(type), name, replaced.previous);
}

// A list changes only once the line it had is recorded, so that it can always be put back.
bool TakeDesktopDefault(CTVMyReg& reg, DesktopDefaults& desktop, int type) {
    desktop.EnsureEntry();
    // Lines that already named us are not replaced, so our own entry is never kept as the one
    // to put back.
    bool ok = true;
    for (const QString& mimeType : MimeTypesOf(type)) {
        bool taken = false;
        desktop.TakeDefault(mimeType, &taken, [&](const DesktopDefaults::Replaced& replaced) {
            return RecordDesktopDefault(reg, type, mimeType, replaced);
        });
        ok = ok && taken;
    }
    return ok;
}

// Puts back every line kept for the type and forgets it.
void ReleaseDesktopDefault(CTVMyReg& reg, DesktopDefaults& desktop, int type) {
    const QString extension = ExtensionOf(type);
    for (const RegistryStore::NamedValue& value : reg.Store().Values(classesRoot, extension)) {
        if (!value.name.startsWith(desktopSavePrefix, Qt::CaseInsensitive))
            continue;
        QString list = value.name.mid(desktopSavePrefix.size());
        QString mimeType = MimeTypeOf(type);
        const qsizetype space = list.indexOf(QLatin1Char(' '));
        if (space >= 0) {
            mimeType = list.left(space);
            list = list.mid(space + 1);
            // Only a type this row stands for is given back.
            if (!MimeTypesOf(type).contains(mimeType))
                continue;
        }
        desktop.PutBack(mimeType, {list, value.data});
        reg.DeleteValue(classesRoot, extension, value.name);
    }
}

bool AnyTypeOurs(const DesktopDefaults& desktop) {
    for (int type = 0; type < filetypes::Count; ++type)
        if (desktop.IsOurs(MimeTypeOf(type)))
            return true;
    return false;
}

} // namespace

QString OpenCommand(const QString& exeFolder) {
    return Folder(exeFolder) + QStringLiteral("/Vimo.exe   \"%1\"");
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

AssociationState LoadAssociationState(CTVMyReg& reg, const DesktopDefaults& desktop) {
    AssociationState state;
    for (int type = 0; type < filetypes::Count; ++type) {
        AssociationState::Type& entry = state.types[type];
        entry.currentValue = reg.ReadValue(classesRoot, ExtensionOf(type), QString());
        entry.otherValue = reg.ReadValue(classesRoot, ExtensionOf(type), saveValue);
        // Ours only when the letter case matches too, and only when a double-click on the
        // desktop really opens this program.
        entry.checked = entry.currentValue == ProgIdOf(type) && desktop.IsOurs(MimeTypeOf(type));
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

bool ApplyAssociations(CTVMyReg& reg, DesktopDefaults& desktop, const AssociationState& state) {
    bool released = false;
    bool taken = true;
    for (int type = 0; type < filetypes::Count; ++type) {
        const AssociationState::Type& entry = state.types[type];
        if (!entry.changed)
            continue;
        // A record that is already ours (only the desktop had another default) keeps the
        // previous owner it remembers: our own ProgID is never saved as the one to put back.
        if (!entry.checked || entry.currentValue != ProgIdOf(type)) {
            reg.WriteValue(classesRoot, ExtensionOf(type), saveValue, stringType,
                           entry.currentValue);
            reg.WriteValue(classesRoot, ExtensionOf(type), QString(), stringType, entry.otherValue);
        }
        if (entry.checked) {
            taken = TakeDesktopDefault(reg, desktop, type) && taken;
        } else {
            ReleaseDesktopDefault(reg, desktop, type);
            released = true;
        }
    }
    // With no type left ours (or made ours), the entry written for the association would still
    // be offered by the desktop as a viewer of these types.
    if ((released || !taken) && !AnyTypeOurs(desktop))
        desktop.RemoveEntry();
    return taken;
}

bool IsJpgAssociated(CTVMyReg& reg, const DesktopDefaults& desktop) {
    return IsRegistryOurs(reg, filetypes::Jpg) && desktop.IsOurs(MimeTypeOf(filetypes::Jpg));
}

void RestoreAssociations(CTVMyReg& reg, DesktopDefaults& desktop) {
    for (int type : filetypes::restoreOrder) {
        const QString extension = ExtensionOf(type);
        if (reg.ReadValue(classesRoot, extension, QString()) == ProgIdOf(type)) {
            const QString previous = reg.ReadValue(classesRoot, extension, saveValue);
            reg.WriteValue(classesRoot, extension, QString(), stringType, previous);
        }
        reg.DeleteValue(classesRoot, extension, saveValue);
        ReleaseDesktopDefault(reg, desktop, type);
    }
    for (int type : filetypes::removeOrder)
        reg.DeleteKeyTree(classesRoot, ProgIdOf(type));
    desktop.RemoveEntry();
}

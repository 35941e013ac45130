# The file-type association state the end-to-end tests start from. Needs VIMO (the executable),
# VIMO_REGISTRY, XDG_CONFIG_HOME and XDG_DATA_HOME.

TYPES="jpg:JPG:image/jpeg bmp:BMP:image/bmp gif:GIF:image/gif png:PNG:image/png tif:TIF:image/tiff"

# Every file type Vimo's, in the registry store and on the desktop (its entry the default of each
# MIME type), as after an association; otherwise the start-up check asks at every start.
types_ours() {
    local t ext progid mime
    printf 'REGEDIT4\n\n' >"$VIMO_REGISTRY"
    mkdir -p "$XDG_DATA_HOME/applications"
    printf '[Desktop Entry]\nType=Application\nName=Vimo\nExec=%s %%F\nMimeType=image/jpeg;\n' \
        "$VIMO" >"$XDG_DATA_HOME/applications/kr.tessaly.Vimo.desktop"
    printf '[Default Applications]\n' >"$XDG_CONFIG_HOME/mimeapps.list"
    for t in $TYPES; do
        IFS=: read -r ext progid mime <<<"$t"
        printf '[HKEY_CLASSES_ROOT\\.%s]\n@="Vimo.%s"\n"TessalySave"=""\n"TessalySave:mimeapps.list"=""\n\n' \
            "$ext" "$progid" >>"$VIMO_REGISTRY"
        printf '%s=kr.tessaly.Vimo.desktop;\n' "$mime" >>"$XDG_CONFIG_HOME/mimeapps.list"
    done
}

# No file type Vimo's: a desktop where nothing was ever associated.
types_not_ours() {
    rm -f "$VIMO_REGISTRY" "$XDG_CONFIG_HOME/mimeapps.list" \
        "$XDG_DATA_HOME/applications/kr.tessaly.Vimo.desktop"
}


# Bash completion for kestrane-cli: its commands, each command's options and
# the stock codes of the application folder. Commands and options are read
# from the tool's own --help, and the codes from "kestrane-cli stocks --csv",
# so the completion follows the installed tool.

_kestrane_cli() {
    local cur prev words cword
    _init_completion || return

    local tool=${words[0]} app_dir=() command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --app-dir) app_dir=(--app-dir "${words[i + 1]}"); ((i++)) ;;
            --app-dir=*) app_dir=("${words[i]}") ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        case $prev in
            --app-dir) _filedir -d; return ;;
        esac
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--app-dir --help --version" -- "$cur"))
        else
            local commands
            commands=$("$tool" --help 2>/dev/null | awk '/^  [a-z]/ {print $1}')
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $prev in
        --stock)
            local codes
            codes=$("$tool" "${app_dir[@]}" stocks --csv 2>/dev/null | awk -F, 'NR > 1 {print $1}')
            COMPREPLY=($(compgen -W "$codes" -- "$cur"))
            return ;;
        --out | --png | --pdf | --weights | --file) _filedir; return ;;
        --csv) [[ $command == stocks ]] || { _filedir; return; } ;;
        --market)
            local markets
            markets=$("$tool" "${app_dir[@]}" stocks --csv 2>/dev/null | awk -F, 'NR > 1 && $3 != "" {print $3}' | sort -u)
            COMPREPLY=($(compgen -W "$markets" -- "$cur"))
            return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        # The command's own options: its usage line after its name.
        options=$("$tool" "$command" --help 2>/dev/null | head -n 1 | sed "s/^.*\] $command//" |
            grep -o -- '--[a-z0-9-]*' | sort -u)
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    case $command in
        train | import) _filedir ;;
    esac
}
complete -F _kestrane_cli kestrane-cli

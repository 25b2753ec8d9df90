# bash completion for vantrel-cli
_vantrel_cli() {
    local cur prev command word
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in albums|download|settings) command=$word; break ;; esac
    done
    case $prev in
        --save-path) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        -i|--input) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --pick|--wait) COMPREPLY=(); return ;;
        --failed) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    esac
    local common="--help --version --portable"
    case $command in
        '') COMPREPLY=($(compgen -W "albums download settings $common" -- "$cur")) ;;
        albums) COMPREPLY=($(compgen -W "--json -i --wait --render --no-render --quiet $common" -- "$cur")) ;;
        download) COMPREPLY=($(compgen -W "--pick --save-path --failed -i --wait --render --no-render --quiet $common" -- "$cur")) ;;
        settings)
            local keys="min-kb= max-kb= threads= timeout= prefix= suffix= replace= replacement= folder-prefix=
                folder-suffix= name-source= folder-source= flags= fix-format= fix-order= name-file=
                thunder-list-only= open-folder= main-pictures-only= skip-downloaded= large-pictures=
                description-pictures-only= render-pages= sku-pictures= main-video= kind-folders= jpeg-pictures= wait= language="
            compopt -o nospace 2>/dev/null
            COMPREPLY=($(compgen -W "$keys $common" -- "$cur")) ;;
    esac
}
complete -F _vantrel_cli vantrel-cli

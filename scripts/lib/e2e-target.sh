# Sourced by the e2e scripts: which service they run against. By default one instance of their
# own on loopback; run under scripts/deploy-local.sh (`scripts/deploy-local.sh build/bin 2 --
# scripts/e2e-chat.sh`), the local deployment instead: nginx in front of the instances on one
# PostgreSQL, found by the QUORVEL_DEPLOY_* addresses that script sets.
#   e2e_on_deployment                 true when run under deploy-local.sh
#   e2e_deployment_command CMD ARGS   an operator's command on the deployment's data and database
#   e2e_deployment_content VERSION ACCOUNTS
#                                     the demo content (scripts/make-demo-content.sh) in the
#                                     deployment, announcing launcher VERSION; the demo accounts'
#                                     e-mail addresses and passwords go to the file ACCOUNTS
# Expects ROOT (the source folder); the programs are in E2E_BIN (default $ROOT/build/bin).

e2e_on_deployment() { [ -n "${QUORVEL_DEPLOY_ORIGIN:-}" ]; }

e2e_deployment_command() {
  local command=$1
  shift
  "${E2E_BIN:-$ROOT/build/bin}/quorvel-service" "$command" "$QUORVEL_DEPLOY_DATA" "$@" --database "$QUORVEL_DEPLOY_DATABASE"
}

e2e_deployment_content() {
  bash "$ROOT/scripts/make-demo-content.sh" "$QUORVEL_DEPLOY_DATA" "${E2E_BIN:-$ROOT/build/bin}" "$1" \
    "$QUORVEL_DEPLOY_DATABASE" >/dev/null
  # Not left in the folder nginx serves from.
  mv "$QUORVEL_DEPLOY_DATA/demo-accounts.txt" "$2"
}

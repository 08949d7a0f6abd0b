import { BackupEImportacao } from '../componentes/BackupEImportacao';

/** "/configuracoes" until the store settings have their page: its one tab so far, "Backup e importação". */
export function ConfiguracoesProvisoria() {
  return (
    <div className="flex h-full min-h-0 flex-col gap-3 overflow-y-auto p-4">
      <h1 className="text-xl font-semibold text-texto">Configurações</h1>
      <div role="tablist" aria-label="Configurações" className="flex gap-1 border-b border-borda">
        <button
          type="button"
          role="tab"
          id="aba-dados"
          aria-selected
          aria-controls="painel-dados"
          className="-mb-px border-b-2 border-acento px-3 py-2 text-sm font-medium text-acento-forte"
        >
          Backup e importação
        </button>
      </div>
      <div role="tabpanel" id="painel-dados" aria-labelledby="aba-dados" className="max-w-3xl">
        <BackupEImportacao />
      </div>
    </div>
  );
}

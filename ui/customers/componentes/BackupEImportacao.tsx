import { SecaoExportar } from './SecaoExportar';
import { SecaoImportar } from './SecaoImportar';

/** The settings tab "Backup e importação": the store's files out, then customers in. */
export function BackupEImportacao() {
  return (
    <div className="flex flex-col gap-4">
      <SecaoExportar />
      <SecaoImportar />
    </div>
  );
}

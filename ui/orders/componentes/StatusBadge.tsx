import { INFO_STATUS, rotuloStatus, type StatusOrdem } from '../../core/vocabulario';

/** The status label in white on the status colour. */
export function StatusBadge({ status, grande = false }: { status: StatusOrdem; grande?: boolean }) {
  const info = INFO_STATUS[status];
  return (
    <span
      data-status={status}
      className={`inline-flex items-center whitespace-nowrap rounded-full font-medium text-white ${info?.classe ?? 'bg-status-orcamento'} ${
        grande ? 'px-3 py-1 text-sm' : 'px-2 py-0.5 text-xs'
      }`}
    >
      {rotuloStatus(status)}
    </span>
  );
}

import type { SelectHTMLAttributes } from 'react';
import { INFO_STATUS, STATUS, type StatusOrdem } from '../../core/vocabulario';

interface Props extends Omit<SelectHTMLAttributes<HTMLSelectElement>, 'onChange' | 'value'> {
  status: StatusOrdem;
  onEscolher: (status: StatusOrdem) => void;
}

/** All eight statuses; shows what is stored, so a refused change falls back on its own. */
export function SeletorStatus({ status, onEscolher, className = '', ...resto }: Props) {
  return (
    <select
      {...resto}
      value={status}
      onChange={(e) => onEscolher(e.target.value as StatusOrdem)}
      className={`h-8 rounded-md border border-borda-forte bg-superficie px-2 text-sm text-texto ${className}`}
    >
      {STATUS.map((s) => (
        <option key={s} value={s}>
          {INFO_STATUS[s].rotulo}
        </option>
      ))}
    </select>
  );
}

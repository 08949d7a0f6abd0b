import { Campo, type PropsCampo } from '../../core/kit';
import { digitosQuantidade } from '../regras/estoque';

type Props = Omit<PropsCampo, 'value' | 'onChange'> & {
  value: string;
  onValor: (valor: string) => void;
  ref?: React.Ref<HTMLInputElement>;
};

/** Whole units: a numeric keypad, digits only. */
export function CampoQuantidade({ onValor, ...resto }: Props) {
  return <Campo inputMode="numeric" placeholder="0" onChange={(e) => onValor(digitosQuantidade(e.target.value))} {...resto} />;
}
